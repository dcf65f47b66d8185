#include <iostream>

#include "app/GrimhollowApp.h"

int main(int argc, char** argv) { return GrimhollowApp::Run(argc, argv, std::cout, std::cerr); }
