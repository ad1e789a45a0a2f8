#pragma once

#include "data/FieldDef.h"
#include "xml/XmlRowsetNames.h"
#include "xml/XmlTextLocator.h"
#include "xml/XmlTree.h"

#include <QString>
#include <vector>

// One column of a recordset text: its definition and the attribute name that carries its values
// in the rows (the field name, or an XML-safe alias when rs:name gives the field name).
struct XmlColumn {
    FieldDef def;
    QString attributeName;
};

// Reads the columns of a row element type (s:ElementType), ordered by rs:number when every column
// has one, else in document order. Raises EXmlError for an unknown type, a column without a name,
// a malformed number and for chapter columns, which are not supported.
std::vector<XmlColumn> readXmlColumns(const XmlTreeNode& elementType, const XmlRowsetNames& names,
                                      const XmlTextLocator& locator);
