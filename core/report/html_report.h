#pragma once
// The checks as one HTML page that needs nothing else: for each check its line, the
// expected and found colours as swatches laid out as the nine points lie (for a patch
// test the patch beside the capture where it should lie, magnified), the capture
// around the place at 1x and magnified with the probe points marked (the patch's place
// outlined), and the other places where the test passes. Pictures are inline data URIs.

#include <string>
#include <vector>

#include "report/capture_check.h"

namespace hexopal {

// The checks must have been made with CheckOptions::keepCrops for the pictures.
std::string htmlReport(const std::vector<CaptureCheck>& checks, const std::vector<std::string>& problems);

// Bytes as base64, as a data URI holds them.
std::string base64(std::span<const std::uint8_t> bytes);

} // namespace hexopal
