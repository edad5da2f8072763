// Writes the window icon's PNG bytes as a C++ source file for the program, and as a picture of
// its own for the desktop's menu.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

void WriteIconSource(const std::vector<unsigned char>& png, const std::string& path);
void WriteIconPicture(const std::vector<unsigned char>& png, const std::string& path);

}  // namespace assetgen
