// Built only by the test build.include_fence, as a file of a library that links the
// runtime core alone: the core's header is found, the HTTP interface is not.
#include "runtime/display/DisplayObject.h"

#include "platform/net/Http.h"
