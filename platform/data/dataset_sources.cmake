# Datasets over recordsets: fields, data sources and their scopes.
set_property(TARGET qeplatform PROPERTY AUTOMOC ON)
target_sources(qeplatform PRIVATE
  data/DataSetScopes.cpp
  data/TADODataSet.cpp
  data/TDataSet.cpp
  data/TDataSource.cpp
  data/TField.cpp
  data/TFieldDef.cpp
  data/TFieldType.cpp
)
