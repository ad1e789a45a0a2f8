target_sources(qeplatform PRIVATE
  xml/XmlDocument.cpp
)
