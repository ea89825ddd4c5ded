#pragma once

// The memory allocator on large pages. Every new page of memory costs the program a fault of the
// processor; under some virtual machines a fault costs ten microseconds, so that a list of a
// hundred thousand items, or a card's picture made for the first time, spends milliseconds in
// them before a frame can show the result. Where the system hands out large pages (2 MiB, one
// fault) to a program that asks for them, the C library's allocator asks when one of its tunables
// says so, and it reads its tunables only as a process starts: the program starts itself again,
// at once, with that tunable added. Where the system gives large pages to every program anyway, or
// to none, or where the user set the tunable either way, nothing changes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sw::LargePages {

// What the system does with large pages, as its setting reads ("always [madvise] never").
enum class Offer { always, onRequest, never, unknown };
Offer offerOf(std::string_view setting);

// The value of the tunables to start again with: `current` (none when unset) with the allocator's
// large pages asked for. None when the system offers them only to everyone or no one, or when
// `current` says already what the allocator should do with them.
std::optional<std::string> tunablesFor(std::optional<std::string_view> current, Offer offer);

// Starts this program again in place (the same process, arguments and environment) with the
// tunables that tunablesFor gives, when it gives some: then it does not return. It returns, with
// nothing changed, when there is nothing to do or the new start failed. Call it first thing in
// main(), before any thread or window exists.
void startOnLargePages(char **argv);

// Past the start, new memory comes in small pages; what is on large pages stays there. The large
// pages pay for the start, where the library document is read into hundreds of megabytes at
// once. Afterwards memory grows a little at a time (a search's list, a card's picture) on the
// thread that shows them, and a new large page holds that thread until all of its 2 MiB are
// cleared, however little of it the list fills. Where the host of a virtual machine hands its
// memory over only when first touched, a large page is most often memory it never handed over:
// measured on one, 5.4 ms a page, against 0.75 ms for 2 MiB of the small pages the system
// keeps at hand; a letter typed into the search at 100,000 saves took 18-21 ms instead of 6-8.
// Whether it took effect (not on systems without the setting).
bool smallPagesFromNowOn();

// Memory new to the program comes from the system a page on each first write, through a fault of
// the processor; under some virtual machines a fault costs several microseconds (8.6 on one), so
// that a new list of fifty thousand items spent milliseconds in them before its frame. Asks the
// system for the whole pages of [data, data + bytes) at once, ready to be written, in one call
// (the pages then cost 2-3 times less): for a stretch of at least `prefaultFloor` bytes about to
// be written from end to end. Pages already there are left as they are, and what they hold. Whether
// the system was asked (not for a shorter stretch, nor where it cannot: before Linux 5.14).
constexpr std::size_t prefaultFloor = std::size_t(64) << 10;
bool prefault(void *data, std::size_t bytes);

}  // namespace sw::LargePages
