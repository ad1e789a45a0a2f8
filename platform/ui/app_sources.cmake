target_sources(qeplatform PRIVATE
  ui/TApplication.cpp
  ui/SharedMemoryBlock.cpp
)
