/*
 * Answers a frame's request for its context. The static callback turns the opaque value back into
 * the object, which reads the selector at that moment, so each answer reflects the current choice.
 */
#include "app/FrameContext.h"

#include "Qepubedit.h"
#include "Qexmloperate.h"

using namespace Qt::StringLiterals;

QString contextText(const QString& text, const QString& fundId, int grant, bool verificationInForce)
{
    TXMLOperator document(text.isEmpty() ? u"<param/>"_s : text);
    // Names and values pair up by position, so both lists must keep the same order and length.
    document.SetElement({}, {u"FundID"_s, u"iGrant"_s, u"Verify"_s},
                        {Variant(fundId), Variant(grant), Variant(verificationInForce ? 1 : 0)});
    return document.Document().xml();
}

FrameContext::FrameContext(TqeComboBook& selector, bool verificationInForce)
    : m_selector(selector), m_verificationInForce(verificationInForce)
{
}

bool FrameContext::answer(QString& text) const
{
    const QString fundId = m_selector.SelectedID();
    if (fundId.isEmpty())
        return false;
    text = contextText(text, fundId, m_selector.Grant(), m_verificationInForce);
    return true;
}

bool FrameContext::callback(std::intptr_t userData, QString& text)
{
    return reinterpret_cast<const FrameContext*>(userData)->answer(text);
}
