// Writes the window icon's PNG bytes as a C++ source file for the program.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

void WriteIconSource(const std::vector<unsigned char>& png, const std::string& path);

}  // namespace assetgen
