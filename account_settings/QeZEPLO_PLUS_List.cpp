#include "QeZEPLO_PLUS_List.h"

#include "Qexmloperate.h"

using namespace Qt::StringLiterals;

TFramZEPLO_PLUS_List::TFramZEPLO_PLUS_List(QObject* AOwner) : TBaseListFrame(AOwner, u"FramZEPLO_PLUS_List"_s)
{
    SetOnRefresh([this](TDataSet*& dataSet) { RefreshAll(dataSet); });
}

void TFramZEPLO_PLUS_List::RefreshAll(TDataSet*&)
{
    QString context;
    if (FContextCallback == nullptr || !FContextCallback(FCallbackData, context))
        return;
    const TXMLOperator document(context);
    FFundID = document.GetElementAttr(QString(), u"FundID"_s).toString();
    FGrant = document.GetElementAttr(QString(), u"iGrant"_s).toInt();
    FVerify = document.GetElementAttr(QString(), u"Verify"_s).toInt();
}
