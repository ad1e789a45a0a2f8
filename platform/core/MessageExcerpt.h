#pragma once

#include <QString>
#include <QStringView>

// Outside text quoted in an error message stays short, so that a huge input cannot make a huge
// message: a text longer than MessageExcerptLength characters is cut there and followed by "…" and
// its whole length, "abc…（共 70000 个字符）". A character of two UTF-16 units is never split.
inline constexpr qsizetype MessageExcerptLength = 64;

QString messageExcerpt(QStringView text);
