// One picture showing every generated picture, bullet sheets enlarged and shown over a dark
// and a light ground, each labelled with its path.
#pragma once

#include <string>

#include "Output.h"

namespace assetgen {

// Only pictures whose path starts with one of the prefixes (all when the list is empty).
void MakeContactSheet(const Output& out, const std::string& path, const std::vector<std::string>& prefixes = {});

}  // namespace assetgen
