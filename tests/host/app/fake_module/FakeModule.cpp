#include "contract/PlugInContract.h"
#include "core/SharedMemoryBlock.h"
#include "ui/TAction.h"
#include "ui/TActionList.h"
#include "ui/TApplication.h"
#include "ui/TForm.h"
#include "ui/TFrame.h"
#include "ui/TLabel.h"

#include <QFile>
#include <QTextStream>
#include <QtEndian>

// A stand-in for the module library, to watch the host keep its side of the contract. It appends
// what it sees to the file named by QE_FAKE_MODULE_REPORT, one line each:
//   "loaded <colours>"    at load: the shared settings block's four colours, or "no block"
//   "main-window"         SHOW_ZEPLO_PLUS was called
//   "frame"               SHOW_ZEPLO_PLUS_LIST was called
//   "context <ok> <text>" the frame was refreshed and asked its creator for the context
//   "message <n> <w> <l>" the main window got a message, and closed itself
// Built with FAKE_EXPORTS_LIST and FAKE_EXPORTS_MAIN_WINDOW selecting the entry points it exports.

using namespace Qt::StringLiterals;

namespace {

void report(const QString& line)
{
    QFile file(qEnvironmentVariable("QE_FAKE_MODULE_REPORT"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&file) << line << u'\n';
}

QString blockColours()
{
    const QString name = u"GlobalMemoryVariantOf%1"_s.arg(TApplication::instance().Handle());
    const std::optional<SharedMemoryBlock> block = SharedMemoryBlock::open(name);
    if (!block)
        return u"no block"_s;
    QStringList colours;
    for (const int offset : {256, 260, 268, 308})
        colours.append(QString::number(
            qFromLittleEndian<std::uint32_t>(static_cast<const std::uint8_t*>(block->data()) + offset), 16));
    return colours.join(u' ');
}

const struct ReportAtLoad {
    ReportAtLoad() { report(u"loaded "_s + blockColours()); }
} reportAtLoad;

[[maybe_unused]] QWidget* createFrame(QWidget* parent, TContextCallback callback, std::intptr_t userData)
{
    report(u"frame"_s);
    auto* frame = new TFrame(parent);
    auto* actions = new TActionList(frame, u"ActionList1"_s);
    auto* refresh = new TAction(actions, u"acRefresh"_s);
    refresh->OnExecute = [callback, userData](QObject*) {
        QString text;
        const bool ok = callback(userData, text);
        report(u"context %1 %2"_s.arg(int(ok)).arg(text.simplified()).trimmed());
    };
    (new TLabel(frame, u"lblFake"_s))->SetCaption(u"fake frame"_s);
    frame->SetParent(parent);
    frame->SetAlign(alClient);
    return frame;
}

} // namespace

#ifdef FAKE_EXPORTS_LIST
extern "C" Q_DECL_EXPORT QWidget* SHOW_ZEPLO_PLUS_LIST(QWidget* parent, std::int32_t,
                                                       TContextCallback callback, std::intptr_t userData)
{
    return createFrame(parent, callback, userData);
}
#endif

#ifdef FAKE_EXPORTS_MAIN_WINDOW
extern "C" Q_DECL_EXPORT QWidget* SHOW_ZEPLO_PLUS(const char16_t*, std::int32_t, std::int32_t* status)
{
    if (status)
        *status = 0;
    report(u"main-window"_s);
    auto* window = new TForm(nullptr, u"FakeMainWindow"_s);
    (new TLabel(window, u"lblFake"_s))->SetCaption(u"fake main window"_s);
    window->SetMessageHandler(AccountSetChangedMessage, [window](const TMessage& message) {
        report(u"message %1 %2 %3"_s.arg(message.Msg).arg(message.WParam).arg(message.LParam));
        window->Close();
    });
    return window;
}
#endif
