/*
 * Prepares a zero-padded copy of a text, and a name split into words, for comparison eight bytes
 * at a time.
 */
#include "xml/InPlaceText.h"

InPlaceText::InPlaceText(std::string_view text) : m_data(new char[text.size() + Word]), m_size(text.size())
{
    std::memcpy(m_data.get(), text.data(), text.size());
    std::memset(m_data.get() + text.size(), 0, Word);
}

WordwiseName::WordwiseName(std::string name) : m_name(std::move(name))
{
    constexpr std::size_t Word = InPlaceText::Word;
    const std::size_t bytes = m_name.size() + 1;
    std::string padded(m_name.c_str(), bytes);
    padded.resize((bytes + Word - 1) / Word * Word, '\0');
    for (std::size_t at = 0; at < padded.size(); at += Word)
        m_words.push_back(InPlaceText::wordAt(padded.data() + at));
    char mask[Word] = {};
    // Bytes after the NUL belong to whatever follows in the text and must not count. A name of 3
    // letters gives one word with 4 bytes masked in; one of 8 letters gives two words, with 1 byte
    // in the last.
    std::memset(mask, 0xFF, bytes - (m_words.size() - 1) * Word);
    m_lastMask = InPlaceText::wordAt(mask);
}
