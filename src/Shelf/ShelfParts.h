#pragma once

// What the Shelf's source files share and nothing else includes: the cases of a local copy the
// filters ask about, and the bits of a save's mark in the shelf's facts.

#include "Capture/Post.h"
#include "Offline/LocalCopy.h"

#include <cstddef>
#include <cstdint>

namespace sw {

constexpr std::size_t kDownloading = localCopyCaseIndex<LocalCopy::Downloading>();
constexpr std::size_t kOnThisComputer = localCopyCaseIndex<LocalCopy::OnThisComputer>();

// The bits of a save's mark.
constexpr std::uint8_t kTrashedMark = 1u << 0;
constexpr std::uint8_t kFavouriteMark = 1u << 1;
constexpr int kKindShift = 2;   // two bits
constexpr std::uint8_t kKindMark = 3u << kKindShift;
constexpr int kSourceShift = 4;   // one bit
constexpr std::uint8_t kSourceMark = 1u << kSourceShift;
constexpr std::uint8_t kHereMark = 1u << 5;      // its copy is here
constexpr std::uint8_t kMissingMark = 1u << 6;   // it has media, neither here nor under way
static_assert(Kind::allCases().size() <= 4 && Source::allCases().size() <= 2);

}  // namespace sw
