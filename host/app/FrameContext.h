#pragma once

#include <QString>
#include <cstdint>

class TqeComboBook;

// The context text a frame asks its creator for: `text` (empty: "<param/>") parsed, with the root
// element's attributes FundID, iGrant and Verify (1 or 0) set, in that order, and written back
// whole. Raises EXmlError when a non-empty text is not XML.
QString contextText(const QString& text, const QString& fundId, int grant, bool verificationInForce);

// Answers the frame's context callback from an account-set selector: the selected set, the
// operator's rights on it and whether verification is in force. While no set is selected it
// answers false and leaves the text alone. The object must outlive the frames it answers.
class FrameContext {
public:
    FrameContext(TqeComboBook& selector, bool verificationInForce);

    bool answer(QString& text) const;

    // The callback to hand to the frame, with userData() as its opaque value.
    static bool callback(std::intptr_t userData, QString& text);
    std::intptr_t userData() const { return reinterpret_cast<std::intptr_t>(this); }

private:
    TqeComboBook& m_selector;
    bool m_verificationInForce;
};
