#include "app/Program.h"

int main(int argc, char** argv) { return quickleaf::run(argc, argv); }
