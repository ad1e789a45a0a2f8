target_sources(qeplatform PRIVATE
  core/Decimal.cpp
  core/Exception.cpp
  core/TDateTime.cpp
  core/TextUtils.cpp
  core/Variant.cpp
)
