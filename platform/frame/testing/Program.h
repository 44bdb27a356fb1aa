// The client program a test, fuzz target or benchmark is wired to (PROGRAM
// <name> of tc_add_test, tc_add_fuzzer and tc_add_bench): its name and
// folders as the build defines them (TC_PROGRAM_NAME, TC_PROGRAM_DIR,
// TC_PROGRAM_RES_DIR; TC_PROGRAM_DEMO_TABLE when it has a demo table).
// Seating a table is TableHarness.h, playing a script TableRun.h.
#pragma once

#include "platform/frame/testing/TableHarness.h"

#ifndef TC_PROGRAM_DIR
#error "TC_PROGRAM_DIR names the folder of the built program: wire the target with PROGRAM <name>"
#endif

namespace tctest {

// The built program; its profile, "<name>.ini", goes in a temporary folder.
inline ClientFolders Program(const std::string& name = TC_PROGRAM_NAME) {
  return {name, TC_PROGRAM_DIR, TC_PROGRAM_RES_DIR};
}

}  // namespace tctest
