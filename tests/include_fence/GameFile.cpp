// Built only by the test build.include_fence, as a file of the game: the HTTP interface
// is found, its curl implementation is not (only the program and the test fixtures
// choose implementations).
#include "platform/net/Http.h"

#include "platform/net/impl/CurlHttp.h"
