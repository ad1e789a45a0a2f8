target_sources(qeplatform PRIVATE
  ui/ModalHook.cpp
)
