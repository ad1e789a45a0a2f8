# The data grid TDBGridEh with its columns, item model, headers and frozen-column overlay.
target_sources(qeplatform PRIVATE
  grid/FrozenColumnsView.cpp
  grid/GridCellDelegate.cpp
  grid/GridCellDrawing.cpp
  grid/GridDataModel.cpp
  grid/GridHeaders.cpp
  grid/MouseCaptureScope.cpp
  grid/TColumnEh.cpp
  grid/TDBGridColumnsEh.cpp
  grid/TDBGridEh.cpp
  grid/TDBGridInput.cpp
  grid/TDBGridLayout.cpp
  grid/TDBGridPaint.cpp)
# The grid classes are Q_OBJECTs.
set_property(TARGET qeplatform PROPERTY AUTOMOC ON)
