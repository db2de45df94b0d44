#pragma once
// The order of a sorted list view, in one place for the view and for lists put in order
// before they are shown: texts compared ignoring letter case, equal ones by their exact
// text, then by their tags, so that the order never depends on the order of adding.
#include <QStringList>

#include <vector>

namespace tk {

// The positions of the texts in that order: element k is the position in `texts` of the
// k-th text. tags[i] goes with texts[i]; texts past the end of tags have an empty tag.
std::vector<qsizetype> ListOrder(const QStringList &texts, const QStringList &tags);

} // namespace tk
