target_sources(qeplatform PRIVATE
  core/Exception.cpp
)
