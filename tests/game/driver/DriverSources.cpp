// The script parser belongs to the carwash executable, which has no library of its own;
// its source is compiled into this test binary so it can be tested alone.
#include "app/driver/ScriptParser.cpp"
