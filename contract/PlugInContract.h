#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtGlobal>
#include <cstdint>

class QWidget;

// What the host and the library agree on. The library is loaded with dlopen and exports only the
// entry points below, by name, with C linkage; the 32-bit values of older hosts are pointer-sized
// where they carry addresses.

// The creator's context callback: userData is handed back unchanged; the frame passes an empty
// text, and the creator answers with the context text (one XML element whose root attributes
// FundID, iGrant and Verify name the account set, the operator's rights and whether verification
// is in force) and true, or with false when no context is available now. Called synchronously
// on the UI thread at the start of each refresh of the frame.
using TContextCallback = bool (*)(std::intptr_t userData, QString& text);

// Creates the account-settings frame in `parent`, which owns it and which it fills; `reserved`
// is ignored. The frame loads nothing until its first refresh, which the creator triggers; the
// callback and userData must stay valid for as long as the frame can be refreshed.
using TShowListProc = QWidget* (*)(QWidget* parent, std::int32_t reserved, TContextCallback callback,
                                   std::intptr_t userData);

// Creates the module's main window, not yet shown, owned by the application; `params` is copied
// for the call and otherwise ignored, `reserved` is ignored, and 0 is stored at `status` when given.
using TShowMainWindowProc = QWidget* (*)(const char16_t* params, std::int32_t reserved, std::int32_t* status);

// The names a host resolves the entry points by.
inline constexpr char ShowListEntryName[] = "SHOW_ZEPLO_PLUS_LIST";
inline constexpr char ShowMainWindowEntryName[] = "SHOW_ZEPLO_PLUS";

extern "C" Q_DECL_EXPORT QWidget* SHOW_ZEPLO_PLUS_LIST(QWidget* AParent, std::int32_t AReserved,
                                                       TContextCallback ACallback, std::intptr_t AUserData);
extern "C" Q_DECL_EXPORT QWidget* SHOW_ZEPLO_PLUS(const char16_t* AParams, std::int32_t AReserved,
                                                  std::int32_t* AStatus);

// The window message (ui/WindowMessages.h) by which an outside caller has the main window select
// an account set: first parameter SelectAccountSetCommand, second the set's id. The window ignores
// the message with any other first parameter.
inline constexpr std::uint32_t AccountSetChangedMessage = 0x63A;
inline constexpr std::intptr_t SelectAccountSetCommand = 9999;

// The interface of the module's main window for outside callers, found with
// qobject_cast<IPlugInForm*> or qt_metacast(IPlugInFormId). The first three operations are those
// of a reference-counted interface; counting never frees the window, which belongs to its owner.
class IPlugInForm {
public:
    virtual int QueryInterface(const QUuid& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    // Always 0.
    virtual std::int32_t PlugInStatus() = 0;
    // Rebuilds the window's navigation tree; selects no node and creates no frame.
    virtual void Rebuild() = 0;

protected:
    ~IPlugInForm() = default;
};

inline constexpr QUuid IID_IPlugInForm{0x49ABFB68, 0x728E, 0x467A, 0x95, 0xFF, 0xFA,
                                       0x0C,       0x04,   0x2D,   0xD4, 0xB4};
// The base of every reference-counted interface; QueryInterface answers it with IPlugInForm.
inline constexpr QUuid IID_IUnknown{0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00,
                                    0x00,       0x00,   0x00,   0x00, 0x46};
#define IPlugInFormId "{49ABFB68-728E-467A-95FF-FA0C042DD4B4}"
Q_DECLARE_INTERFACE(IPlugInForm, IPlugInFormId)
