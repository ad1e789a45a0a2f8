#pragma once

#include <QString>
#include <cstddef>
#include <pugixml.hpp>
#include <string_view>

// Turns offsets into the parsed text into "line L, column C" for messages. The parser works in
// place on a copy, so lines are counted in the untouched original.
class XmlTextLocator {
public:
    explicit XmlTextLocator(std::string_view original) : m_original(original) {}
    QString at(std::ptrdiff_t offset) const;      // "line 3, column 14"
    QString at(const pugi::xml_node& node) const; // where the element starts

private:
    std::string_view m_original;
};
