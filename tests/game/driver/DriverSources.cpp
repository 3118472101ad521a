// The driver and the option parser belong to the carwash executable, which has no
// library of its own; their sources are compiled into this test binary so they can be
// tested alone.
#include "app/DataDir.cpp"
#include "app/DemoScene.cpp"
#include "app/Options.cpp"
#include "app/driver/HeadlessDriver.cpp"
#include "app/driver/NodeQuery.cpp"
#include "app/driver/ScriptEffects.cpp"
#include "app/driver/ScriptParser.cpp"
