# The layout of the sources, checked on every test run:
# - includes only go down: text <- files <- store <- store/folder, and none
#   of these includes the rest of the core or the windows; the fleet never
#   includes the register; the core never includes the windows; the rest of
#   the core includes nothing of store/folder/ (varcanto_core.h alone its
#   measures for the benchmarks);
# - the windows include neither files/ nor store/folder/, and their kit no
#   other folder of the windows; bench/ and tools/ include only the public
#   headers varcanto_core.h and varcanto_gui.h;
# - each name of a data file of the program folder is written in one source
#   file only (the catalogue of the folder).
#   cmake -DSOURCE_DIR=<repository> -P check_layout.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not given")
endif()
set(failures "")

# unit -> regular expression of the include paths it may not use
set(upper "core/(lists|export|register|fleet|history|backup|access|settings|checks)/|gui/|varcanto_")
set(rule_text "core/(files|store)/|${upper}")
set(rule_files "core/store/|${upper}")
set(rule_store "core/store/(folder|server)/|${upper}")
set(rule_folder "${upper}")
set(rule_fleet "core/register/|gui/")
set(rule_core "gui/|varcanto_gui")

function(check_unit folder rule)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${source}")
    # store/ is checked without its implementations, which have rules of their own
    if(folder STREQUAL "core/store" AND rel MATCHES "^core/store/(folder|server)/")
      continue()
    endif()
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
      if(path MATCHES "${rule}")
        set(failures "${failures}\n  ${rel} includes ${path}" PARENT_SCOPE)
        set(failures "${failures}\n  ${rel} includes ${path}")
      endif()
    endforeach()
  endforeach()
endfunction()

check_unit(core/text "${rule_text}")
check_unit(core/files "${rule_files}")
check_unit(core/store "${rule_store}")
check_unit(core/store/folder "${rule_folder}")
check_unit(core/fleet "${rule_fleet}")
check_unit(core "${rule_core}")

# Everything of the core outside store/folder/ stands on the data source's
# interface (store/), never on the program folder's implementation of it;
# only the public header varcanto_core.h exposes to the benchmarks what they
# measure of the folder (FolderMeasures.h).
file(GLOB_RECURSE core_sources "${SOURCE_DIR}/src/core/*.h" "${SOURCE_DIR}/src/core/*.cpp")
foreach(source IN LISTS core_sources)
  file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${source}")
  if(rel MATCHES "^core/store/folder/")
    continue()
  endif()
  file(STRINGS "${source}" includes REGEX "^#include \"core/store/folder/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
    if(rel STREQUAL "core/varcanto_core.h" AND path STREQUAL "core/store/folder/FolderMeasures.h")
      continue()
    endif()
    set(failures "${failures}\n  ${rel} includes ${path}, an implementation of the data source")
  endforeach()
endforeach()

# The windows hold archives the data layer hands out: no file of the windows
# includes the files or an implementation of the data source; the kit, which
# every window stands on, includes no other folder of the windows (so the
# report engine, which uses the kit, is never used by it).
set(rule_gui "core/files/|core/store/(folder|server)/")
set(rule_kit "${rule_gui}|gui/(access|backup|checks|fleet|help|history|manual|register|report|settings)/|gui/Startup")
check_unit(gui "${rule_gui}")
check_unit(gui/kit "${rule_kit}")

# Outside tools (bench/, tools/) include only the public headers and their
# own files beside them; Qt and the standard library come in <...>.
foreach(folder bench tools)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.c")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
    get_filename_component(beside "${source}" DIRECTORY)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
      if(path MATCHES "^varcanto_(core|gui)\\.h$")
        continue()
      endif()
      if(path MATCHES "/" OR NOT EXISTS "${beside}/${path}")
        set(failures "${failures}\n  ${rel} includes ${path}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Each data file's name in one source file only.
file(GLOB_RECURSE all "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
foreach(name ".vis\"" "Flotta_Automezzi.pro" "Scadenze_Automezzi.dat" "Targhe_Segnalate" "Impostazioni.ini"
        "unins000.dll" ".storico" ".coda_" "Documenti_Allegati" "Ultima_Copia_Sicurezza.txt")
  set(holders "")
  foreach(source IN LISTS all)
    file(STRINGS "${source}" lines)
    foreach(line IN LISTS lines)
      # comments tell of the files; only code names them
      string(REGEX REPLACE "//.*$" "" code "${line}")
      string(FIND "${code}" "${name}" at)
      if(NOT at EQUAL -1)
        file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${source}")
        list(APPEND holders "${rel}")
        break()
      endif()
    endforeach()
  endforeach()
  list(LENGTH holders count)
  if(count GREATER 1)
    string(REPLACE ";" ", " holders "${holders}")
    set(failures "${failures}\n  \"${name}\" is written in ${holders}")
  endif()
endforeach()

# The core reaches the data only through the data source: outside files/
# and the data source's implementations (store/folder/, store/server/) no
# file of it opens a file, a folder, a lock or a record file of its own.
set(file_work "QFile|QSaveFile|QDir|QLockFile|RecordFile|FileLock|UnderNamedLock|ChangeJournal")
foreach(source IN LISTS core_sources)
  file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${source}")
  if(rel MATCHES "^core/(files|store/folder|store/server)/")
    continue()
  endif()
  file(STRINGS "${source}" lines REGEX "${file_work}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "${file_work}")
      set(failures "${failures}\n  ${rel} does file work of its own: ${code}")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "The layout of the sources is broken:${failures}")
endif()
message(STATUS "layout: includes go down, each data file is named once, outside tools use the public headers")
