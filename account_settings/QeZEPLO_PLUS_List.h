#pragma once

#include "Base_ListFrame.h"
#include "PlugInContract.h"

#include <QString>
#include <cstdint>

// The account-settings frame that SHOW_ZEPLO_PLUS_LIST creates in a control of its creator. It
// holds no account set of its own: each refresh asks the creator's context callback which
// account set to show and what the operator may do.
class TFramZEPLO_PLUS_List : public TBaseListFrame {
    Q_OBJECT
public:
    explicit TFramZEPLO_PLUS_List(QObject* AOwner);

    // The last context received: empty and 0 until the first callback that answered true.
    const QString& FundID() const { return FFundID; }
    std::int32_t Grant() const { return FGrant; }
    std::int32_t Verify() const { return FVerify; }

    // The frame's own OnRefresh; the dataset is neither read nor changed. A false answer of the
    // callback (or no callback) ends it with nothing changed. The context is read from the root
    // element in the order FundID, iGrant, Verify: a value that is no integer raises
    // EVariantError, and the values read before it stay stored.
    void RefreshAll(TDataSet*& ADataSet);

private:
    friend QWidget* ::SHOW_ZEPLO_PLUS_LIST(QWidget* AParent, std::int32_t AReserved,
                                           TContextCallback ACallback, std::intptr_t AUserData);

    TContextCallback FContextCallback = nullptr;
    std::intptr_t FCallbackData = 0;
    QString FFundID;
    std::int32_t FGrant = 0;
    std::int32_t FVerify = 0;
};
