#pragma once

#include "core/Exception.h"
#include "data/FieldDef.h"
#include "data/Recordset.h"

#include <QByteArray>
#include <QStringView>
#include <string_view>
#include <vector>

// The recordset text that business methods return: the ADO persisted-XML rowset format
// (xmlns:s="uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882", xmlns:dt="uuid:C2F41010-65B3-11d1-A29F-00AA00C14882",
// xmlns:rs="urn:schemas-microsoft-com:rowset", xmlns:z="#RowsetSchema").
// pugixml stays the parser beneath XmlDocument and the floor of the load: Qt's QXmlStreamReader,
// reading the same 100,000-row list with its attributes, takes about 27 times as long (160 ms
// against 6 ms), as it decodes to UTF-16 and resolves namespaces while it reads, where pugixml
// parses the UTF-8 in place.

// Malformed text, an unknown type, a value that does not fit its type: the message says which
// row (from 1) and column, or where in the text.
class EXmlError : public Exception {
public:
    using Exception::Exception;
};

// Reads a whole recordset text; pending changes are applied (inserted and updated rows with their
// current values, no deleted rows). Returns an open recordset, or raises EXmlError; nothing
// half-built is returned.
RecordsetPtr readRecordsetXml(std::string_view utf8Text);
RecordsetPtr readRecordsetXml(QStringView text);

// Writes the rows of the recordset's view, in view order, as UTF-8.
QByteArray writeRecordsetXml(const Recordset& recordset);

// Writes a recordset text row by row without building a recordset (for servers that stream
// query results). Values are given in field order; a Variant is converted to the field's type.
class RecordsetXmlWriter {
public:
    // The attributes that carry a row's values: named after the fields (aliases only for names
    // that are no XML attribute names), or all short aliases (c0, c1, ...) with the field names
    // in the schema, for texts whose rows are their bulk: a quarter shorter for the account list.
    enum class AttributeNames { FieldNames, Aliases };
    explicit RecordsetXmlWriter(std::vector<FieldDef> fields,
                                AttributeNames names = AttributeNames::FieldNames);
    ~RecordsetXmlWriter();
    // How many rows will come, so that the text is given room for them once, from the length of
    // the first ones, rather than growing step by step.
    void expectRows(std::size_t rows);
    void beginRow();
    void addNull();
    void addValue(const Variant& value);
    void addText(QStringView value);
    void addInt64(std::int64_t value);
    // A value that does not convert raises EXmlError naming the row and field; the row stays open
    // for another value. endRow raises EXmlError when the row has not exactly one value per field,
    // and the row is then dropped.
    void endRow();
    // The whole text, as UTF-16 or UTF-8; the writer is then spent.
    QString finishText();
    QByteArray finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
