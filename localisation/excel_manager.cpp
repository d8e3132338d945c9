/*
 * Registers the language table's asset type with the platform's loader.
 */
#include "localisation/excel_manager.h"

namespace ExcelData {

PLATFORM_REGISTER_DATA_ASSET(ExcelManager);

}  // namespace ExcelData
