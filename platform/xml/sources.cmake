target_sources(qeplatform PRIVATE
  xml/InPlaceText.cpp
  xml/RecordsetXmlReader.cpp
  xml/RecordsetXmlWriter.cpp
  xml/XmlEscape.cpp
  xml/XmlRowsetNames.cpp
  xml/XmlSchemaReader.cpp
  xml/XmlTextLocator.cpp
  xml/XmlTypeMap.cpp
  xml/XmlValueCodec.cpp
)
