/*
 * Entry point: everything is handed to run, which never returns.
 */
#include "lib/host/run.hpp"

int main() { zelmor::host::run(); }
