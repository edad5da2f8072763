// Where the generated files go, and the list of pictures written so far for the contact sheet.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

struct Written {
    std::string path;    // relative to dat/
    double enlarge = 1;  // how much the contact sheet blows it up
};

class Output {
public:
    explicit Output(std::string datDir) : dat_(std::move(datDir)) {}
    // Writes the picture under dat/ (making folders) and remembers it.
    void Picture(const Surface& s, const std::string& relative, double enlarge = 1);
    void Bytes(const std::vector<unsigned char>& bytes, const std::string& relative);
    const std::string& dat() const { return dat_; }
    const std::vector<Written>& pictures() const { return pictures_; }

private:
    std::string dat_;
    std::vector<Written> pictures_;
};

void MakeParents(const std::string& path);

}  // namespace assetgen
