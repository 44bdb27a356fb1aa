// Source of tc_test_pch, the target that builds the test programs' shared
// precompiled header; the program itself is never built.
