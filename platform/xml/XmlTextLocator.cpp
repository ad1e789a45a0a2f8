#include "xml/XmlTextLocator.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString XmlTextLocator::at(std::ptrdiff_t offset) const
{
    const std::size_t end =
        std::min<std::size_t>(std::size_t(std::max<std::ptrdiff_t>(offset, 0)), m_original.size());
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(m_original[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) { // characters, not UTF-8 continuation bytes
            ++column;
        }
    }
    return u"line %1, column %2"_s.arg(line).arg(column);
}

QString XmlTextLocator::at(const pugi::xml_node& node) const
{
    // offset_debug() points at the element's name; the element begins one '<' before it.
    return at(node.offset_debug() - 1);
}
