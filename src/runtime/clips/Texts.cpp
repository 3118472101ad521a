#include "runtime/clips/Leaves.h"

#if __has_include("runtime/text/TextField.h")
#include "runtime/text/TextField.h"
#define CLIPS_HAVE_TEXTFIELD 1
#endif

namespace runtime::clips {

NodePtr makeTextNode(const TextDef& t) {
#ifdef CLIPS_HAVE_TEXTFIELD
  auto field = std::make_shared<TextField>();
  (void)t;
  return field;
#else
  (void)t;
  return std::make_shared<Sprite>();
#endif
}

}  // namespace runtime::clips
