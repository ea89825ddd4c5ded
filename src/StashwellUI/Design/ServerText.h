#pragma once

// Text that comes from a server (an author's name and handle, a page's title, a site's name, a
// file name made from them, a tag) as a view shows it. Such a text may carry the controls that set
// the direction of what follows: a right-to-left override shows "gnp.exe" as "exe.png", and one
// left open turns the words after it around too ("· 3h" beside a name). Those controls are taken
// out, and a text that still holds right-to-left letters is set apart in an isolate of its own,
// so that it keeps its own direction and lends none to what stands around it.

#include <QString>

namespace sw::ServerText {

// `text` without embeddings, overrides and isolates (U+202A..U+202E, U+2066..U+2069); wrapped in
// FIRST STRONG ISOLATE .. POP DIRECTIONAL ISOLATE when a right-to-left letter or mark remains.
QString shown(const QString &text);

}  // namespace sw::ServerText
