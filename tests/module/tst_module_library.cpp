/*
 * Loads the module's shared library with dlopen, as a host does, and checks what it exports, what
 * it does to the shared settings block, and what its two entry points hand back. LoadedLibrary
 * keeps the library in the process for a scope, while a separate reader process reports what the
 * block holds. Widgets made through an entry point run the library's code, so they have to be
 * destroyed before it is unloaded. The block is named after the application handle, so the tests
 * that count on its absence need it removed by whatever ran before.
 */
#include "ContextCallbackScript.h"
#include "ModuleTestSupport.h"
#include "core/Exception.h"
#include "core/SharedMemoryBlock.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/TAction.h"
#include "ui/TApplication.h"
#include "ui/TComponent.h"
#include "ui/TTreeView.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <QtEndian>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The handle in the name makes this process, the library and the reader process mean the same
// block.
QString blockName()
{
    return u"GlobalMemoryVariantOf%1"_s.arg(TApplication::instance().Handle());
}

// What a second process finds under the block's name.
QString readBlockElsewhere()
{
    // A timeout of ten seconds or a nonzero exit code gives "reader failed", a text that matches
    // none of the expected ones, so a broken reader cannot pass for an absent block.
    QProcess reader;
    reader.start(QCoreApplication::applicationDirPath() + u"/qe_settings_block_reader"_s, {blockName()});
    if (!reader.waitForFinished(10000) || reader.exitCode() != 0)
        return u"reader failed"_s;
    return QString::fromLatin1(reader.readAllStandardOutput()).trimmed();
}

QByteArray libraryPath()
{
    return QFile::encodeName(QCoreApplication::applicationDirPath() + u"/libqeZEPLO_PLUS.so"_s);
}

// The library loaded for a scope, the way a host loads it.
class LoadedLibrary {
public:
    // RTLD_NOW resolves the functions at load, so an unresolved one shows up as a null handle here
    // and not as a crash at a later call. RTLD_LOCAL keeps the library's symbols from serving
    // libraries loaded afterwards.
    LoadedLibrary() : m_handle(::dlopen(libraryPath().constData(), RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() { unload(); }
    void* handle() const { return m_handle; }
    void* entry(const char* name) const { return ::dlsym(m_handle, name); }
    // The handle is set to null as it is closed, so a test may unload early and the destructor
    // then does nothing.
    void unload()
    {
        if (m_handle)
            ::dlclose(std::exchange(m_handle, nullptr));
    }

private:
    void* m_handle;
};

// RTLD_NOLOAD only asks whether the library is resident and never loads it. A positive answer
// still adds a reference, which must be closed again, or the question itself would keep the
// library in memory.
bool isLoaded()
{
    void* handle = ::dlopen(libraryPath().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

TEST(ModuleLibrary, ExportsOnlyItsEntryPoints)
{
    LoadedLibrary library;
    ASSERT_NE(library.handle(), nullptr) << ::dlerror();
    EXPECT_NE(library.entry("SHOW_ZEPLO_PLUS_LIST"), nullptr);
    EXPECT_NE(library.entry("SHOW_ZEPLO_PLUS"), nullptr);
    // These are the mangled names of the function FillDictionaryToItems and the method
    // TBaseListFrame::RefreshData; both must stay invisible to a host.
    EXPECT_EQ(library.entry("_Z21FillDictionaryToItemsRK7QStringP5QListIS_ES4_bRK7Variant"), nullptr);
    EXPECT_EQ(library.entry("_ZN14TBaseListFrame11RefreshDataEv"), nullptr);
}

TEST(ModuleLibrary, AttachesANewBlockAtLoadAndRemovesItAtUnload)
{
    // Without this check, a block left from elsewhere could be taken for the one the library
    // creates.
    ASSERT_EQ(readBlockElsewhere(), u"absent");
    LoadedLibrary library;
    ASSERT_NE(library.handle(), nullptr) << ::dlerror();
    EXPECT_EQ(readBlockElsewhere(), u"0 0 0 0");
    // Unloaded by hand and not at the end of the scope, since the checks below need the library
    // gone.
    library.unload();
    EXPECT_FALSE(isLoaded());
    EXPECT_EQ(readBlockElsewhere(), u"absent");
}

TEST(ModuleLibrary, LeavesTheHostsBlockInPlace)
{
    // The host's block exists before the library is loaded, so the library finds it and must not
    // remove it at unload.
    SharedMemoryBlock host = SharedMemoryBlock::openOrCreate(blockName(), 352);
    auto* bytes = static_cast<uchar*>(host.data());
    qToLittleEndian<quint32>(0xFFFFFF, bytes + 256);
    qToLittleEndian<quint32>(0xF0F0F0, bytes + 260);
    qToLittleEndian<quint32>(0xC08040, bytes + 268);
    qToLittleEndian<quint32>(0x0000FF, bytes + 308);
    {
        LoadedLibrary library;
        ASSERT_NE(library.handle(), nullptr) << ::dlerror();
    }
    EXPECT_FALSE(isLoaded());
    // The reader prints hexadecimal without leading zeros, so 0x0000FF comes back as ff. The
    // values also show that loading did not clear the block.
    EXPECT_EQ(readBlockElsewhere(), u"ffffff f0f0f0 c08040 ff");
}

TEST(ModuleLibrary, TheEntryPointsFrameAsksItsCreatorAtEachRefresh)
{
    // Without a business service every load fails with a message.
    const MessageBoxRecorder boxes;
    LoadedLibrary library;
    const auto show = reinterpret_cast<TShowListProc>(library.entry("SHOW_ZEPLO_PLUS_LIST"));
    ASSERT_NE(show, nullptr);
    ContextCallbackScript script;
    auto host = std::make_unique<QWidget>();
    QWidget* frame = show(host.get(), 1, &ContextCallbackScript::callback, script.userData());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), host.get());
    // Making the frame asks nothing yet; the creator is first called by a refresh.
    EXPECT_TRUE(script.received.isEmpty());

    auto* refresh = findComponent<TAction>(frame, u"acRefresh");
    ASSERT_NE(refresh, nullptr);
    // The three answers are used up in order, one for each refresh: a refusal, a usable context,
    // and one whose Verify is no number. Only the last makes the refresh throw, and the exception
    // has to pass from the library's code into the test.
    script.answer(false);
    script.answer(true, uR"(<param FundID="7" iGrant="13" Verify="1"/>)"_s);
    script.answer(true, uR"(<param FundID="8" iGrant="1" Verify="yes"/>)"_s);
    refresh->Execute();
    refresh->Execute();
    EXPECT_THROW(refresh->Execute(), EVariantError);
    EXPECT_EQ(script.received, QStringList(3, QString()));
    host.reset(); // the frame goes with its owner, before its code is unloaded
}

TEST(ModuleLibrary, TheMainWindowEntryPointGivesAHiddenWindowWithItsInterface)
{
    LoadedLibrary library;
    const auto show = reinterpret_cast<TShowMainWindowProc>(library.entry("SHOW_ZEPLO_PLUS"));
    ASSERT_NE(show, nullptr);
    // The window asks for the verification parameter as it is made: the status is stored by then.
    ScriptedBusinessService service;
    std::int32_t status = -1;
    std::vector<std::int32_t> statusWhileMade;
    // The handler notes the status at the moment of the question. A single 0 in the list shows
    // that it was asked once, and after the initial -1 had been overwritten.
    service.answerWith(u"Get_Account_SysParam"_s, [&](const QString&) {
        statusWhileMade.push_back(status);
        return ScriptedBusinessService::Answer{0, QString(), QString()};
    });
    // The attribute has no value, so this is not well-formed XML; the window is made all the same,
    // with status 0 and an empty tree.
    const std::u16string params = u"<param anything/>";
    std::unique_ptr<QWidget> window(show(params.c_str(), 0, &status));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(statusWhileMade, std::vector<std::int32_t>{0});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->parent(), nullptr) << "owned by the application object, not by a widget";
    EXPECT_EQ(findComponent<TTreeView>(window.get(), u"tvYwlb")->Items()->Count(), 0);

    auto* plugIn = qobject_cast<IPlugInForm*>(window.get());
    ASSERT_NE(plugIn, nullptr);
    EXPECT_EQ(plugIn->PlugInStatus(), 0);
    // Its own interface and the base of every interface, IUnknown, both give the window's.
    for (const QUuid& iid : {IID_IPlugInForm, QUuid(u"{00000000-0000-0000-C000-000000000046}")}) {
        SCOPED_TRACE(iid.toString().toStdString());
        void* found = nullptr;
        EXPECT_EQ(plugIn->QueryInterface(iid, &found), 0);
        EXPECT_EQ(found, plugIn);
    }
    void* found = nullptr;
    // Every other interface is refused, also one that differs from it in its last byte alone.
    constexpr int NoInterface = int(0x80004002);
    const QUuid unknown[] = {QUuid(), QUuid(u"{49ABFB68-728E-467A-95FF-FA0C042DD4B5}"),
                             QUuid(u"{00020400-0000-0000-C000-000000000046}")};
    for (const QUuid& iid : unknown) {
        SCOPED_TRACE(iid.toString().toStdString());
        // A non-null pointer goes in, so the null afterwards proves that a refusal clears it.
        found = plugIn;
        EXPECT_EQ(plugIn->QueryInterface(iid, &found), NoInterface);
        EXPECT_EQ(found, nullptr);
    }
    // There is one release more than there are references added, which would destroy an object
    // that lives by its count.
    plugIn->AddRef();
    plugIn->Release();
    plugIn->Release();
    EXPECT_TRUE(window->isWindow()) << "counting never frees the window";

    // Neither the parameter text nor the status pointer is required, and a second window can exist
    // beside the first.
    std::unique_ptr<QWidget> second(show(nullptr, 0, nullptr));
    EXPECT_NE(second, nullptr);
    window.reset(); // before the library's code is unloaded
    second.reset();
}

// A host may leave the main window to the application object, which frees it while widgets can
// still be taken down: the host's process ends normally, the window freed.
TEST(ModuleLibrary, AHostThatLeavesTheMainWindowToTheApplicationExitsCleanly)
{
    // A process of its own is needed because the window is freed as the application ends, which a
    // test cannot watch from inside. A crash on the way shows as an abnormal exit.
    QProcess host;
    host.start(QCoreApplication::applicationDirPath() + u"/qe_window_leaving_host"_s, QStringList());
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(host.exitCode(), 0) << errors.toStdString();
    // The exact lines in this order are required: the frame was loaded first, and the window
    // really was freed.
    EXPECT_EQ(QString::fromLatin1(host.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"frame loaded"_s, u"window freed"_s}));
}

} // namespace
