// The comparison of the two copies on small recordsets: accounts added, removed and changed in
// either switch, and a copy that is not there.
#include "account_settings/CopyComparison.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The two switches are stored in XZTMP and XSTMP, in this order.
struct Account {
    QString code;
    bool available;
    bool shown;
};

// Text fields are 40 long, other types get size 1. All are nullable, which the test of null
// switches relies on.
FieldDef field(const QString& name, AdoType type)
{
    return nullableField(name, type, type == AdoType::VarWChar ? 40 : 1);
}

// Fields are appended before the recordset is opened, and setValues addresses them by position, so
// the order here must match the indexes 0 to 3 below. Names are derived from the code: 1002
// becomes 科目1002. The caller must hold the returned pointer while a comparison uses the raw one
// taken from it.
RecordsetPtr copyOf(const std::vector<Account>& accounts)
{
    RecordsetPtr rows = Recordset::create();
    rows->appendField(field(u"VC_CODE"_s, AdoType::VarWChar));
    rows->appendField(field(u"VC_Name"_s, AdoType::VarWChar));
    rows->appendField(field(u"XZTMP"_s, AdoType::Boolean));
    rows->appendField(field(u"XSTMP"_s, AdoType::Boolean));
    rows->open();
    for (const Account& account : accounts) {
        rows->addNew();
        rows->setValues({{0, Variant(account.code)},
                         {1, Variant(u"科目"_s + account.code)},
                         {2, Variant(account.available)},
                         {3, Variant(account.shown)}});
    }
    return rows;
}

// Writes the available switch first and the shown switch second, x for on and a dot for off, so
// "x." means available but not shown. A dash means the account is missing from that copy, which
// differs from "..", both off.
QString text(const std::optional<CopyComparison::Switches>& switches)
{
    if (!switches)
        return u"-"_s;
    return QString(switches->available ? u'x' : u'.') + QString(switches->shown ? u'x' : u'.');
}

QStringList lines(const std::vector<CopyComparison::Difference>& differences)
{
    // Indexed by the numeric value of the kind, so the order of the texts must follow that of the
    // enumeration.
    static const QString kinds[] = {u"added"_s, u"removed"_s, u"changed"_s};
    QStringList result;
    for (const CopyComparison::Difference& d : differences)
        result << d.code + u' ' + d.name + u' ' + kinds[int(d.kind)] + u' ' + text(d.verified) + u'>' +
                      text(d.unverified);
    return result;
}

TEST(CopyComparison, AccountsAddedRemovedAndChangedEitherWayAreListedInCodeOrder)
{
    // Given out of code order; 1002 and 1021 are equal in both copies.
    const RecordsetPtr verified = copyOf({{u"1031"_s, true, true},
                                          {u"1002"_s, true, false},
                                          {u"100201"_s, false, false},
                                          {u"1021"_s, false, true},
                                          {u"102101"_s, true, true}});
    const RecordsetPtr unverified = copyOf({{u"102101"_s, true, false},
                                            {u"1021"_s, false, true},
                                            {u"100201"_s, true, true},
                                            {u"1002"_s, true, false},
                                            {u"1101"_s, false, false}});
    const CopyComparison comparison(verified.get(), unverified.get());
    const std::vector<CopyComparison::Difference> differences = comparison.differences();
    // Codes are ordered as text and not as numbers: 100201 comes before 1031 because its third
    // character is smaller.
    EXPECT_EQ(lines(differences),
              (QStringList{u"100201 科目100201 changed ..>xx"_s, u"102101 科目102101 changed xx>x."_s,
                           u"1031 科目1031 removed xx>-"_s, u"1101 科目1101 added ->.."_s}));
    // True asks for the codes present in the verified copy, which leaves out the added 1101. False
    // asks for the unverified copy and leaves out the removed 1031.
    EXPECT_EQ(CopyComparison::codesHeldBy(differences, true),
              (std::vector<QString>{u"100201"_s, u"102101"_s, u"1031"_s}));
    EXPECT_EQ(CopyComparison::codesHeldBy(differences, false),
              (std::vector<QString>{u"100201"_s, u"102101"_s, u"1101"_s}));

    // The marking's lookup of one account says the same.
    struct Case {
        QString code;
        bool available;
        bool shown;
        bool differs;
    };
    // The switches given are those of the unverified copy, looked up against the verified one.
    // 1101 differs although both its switches are off, because the verified copy has no such
    // account.
    for (const Case& c : {Case{u"1002"_s, true, false, false}, Case{u"100201"_s, true, true, true},
                          Case{u"102101"_s, true, false, true}, Case{u"1101"_s, false, false, true}}) {
        EXPECT_EQ(CopyComparison::differs(verified.get(), c.code, c.available, c.shown), c.differs)
            << c.code.toStdString();
    }
}

TEST(CopyComparison, WithoutTheOtherCopyEveryAccountDiffers)
{
    // Account 1002 has both switches off, so listing it shows that a missing copy is not treated
    // as one with everything off.
    const RecordsetPtr unverified = copyOf({{u"1002"_s, false, false}, {u"1021"_s, true, true}});
    EXPECT_EQ(lines(CopyComparison(nullptr, unverified.get()).differences()),
              (QStringList{u"1002 科目1002 added ->.."_s, u"1021 科目1021 added ->xx"_s}));
    EXPECT_EQ(lines(CopyComparison(unverified.get(), nullptr).differences()),
              (QStringList{u"1002 科目1002 removed ..>-"_s, u"1021 科目1021 removed xx>-"_s}));
    EXPECT_TRUE(CopyComparison::differs(nullptr, u"1002"_s, false, false));
    // With neither copy there, no account exists to be listed.
    EXPECT_TRUE(CopyComparison(nullptr, nullptr).differences().empty());
}

TEST(CopyComparison, ANullSwitchReadsAsOffWhateverTheFieldStores)
{
    // The switch fields are tried as Boolean and as Integer, and the result must be the same for
    // both.
    for (const AdoType type : {AdoType::Boolean, AdoType::Integer}) {
        const RecordsetPtr verified = copyOf({{u"1002"_s, false, false}, {u"1021"_s, true, false}});
        RecordsetPtr unverified = Recordset::create();
        unverified->appendField(field(u"VC_CODE"_s, AdoType::VarWChar));
        unverified->appendField(field(u"VC_Name"_s, AdoType::VarWChar));
        unverified->appendField(field(u"XZTMP"_s, type));
        unverified->appendField(field(u"XSTMP"_s, type));
        unverified->open();
        for (const QString& code : {u"1002"_s, u"1021"_s}) {
            unverified->addNew();
            // Fields 2 and 3 are left unset and so stay null. For 1002 null equals the stored off
            // and nothing is listed, while 1021 goes from on to null and is reported as changed
            // from "x." to "..".
            unverified->setValues({{0, Variant(code)}, {1, Variant(u"科目"_s + code)}});
        }
        EXPECT_EQ(lines(CopyComparison(verified.get(), unverified.get()).differences()),
                  QStringList{u"1021 科目1021 changed x.>.."_s})
            << int(type);
    }
}

} // namespace
