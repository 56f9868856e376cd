# Unity builds (-DKIVO_UNITY_BUILD=ON, as scripts/test builds every stage): each target
# compiles its sources in batches of KIVO_UNITY_BATCH_SIZE, one translation unit a batch,
# so that the headers they share are parsed once a batch instead of once a source. Every
# target is one folder, so a batch never mixes folders, and batches are small, so that a
# name of file scope (in an anonymous namespace, or static) seldom meets its twin.
#
# The batches are written here rather than by CMake's own unity build, which names each
# source by its full path: a batch would then differ in every clone, and the compiler
# cache would have to preprocess it to find its object. These name each source from the
# top of the tree, the same in every clone.
#
# When two sources of one batch do define the same name of file scope, the batch fails
# to compile ("redefinition of ... {anonymous}::x", in <target>.batches/batch_<n>.cpp of the
# folder's target). Give one of them a name of its own; where that is not wanted, list
# the source in KIVO_UNITY_ALONE below, and it compiles alone again. A new source shifts
# the batches of its folder, so the clash may show in a merge of two branches that each
# compiled.

option(KIVO_UNITY_BUILD "Compile each folder's sources in batches, one translation unit a batch" OFF)
set(KIVO_UNITY_BATCH_SIZE 8 CACHE STRING "The most sources of one unity batch")
# The tests' sources are mostly GoogleTest's macros over the headers they share, and a
# batch of them spends much of its time parsing those: twice as many to a batch took a
# quarter less processor time for the same sources (unoptimised, under ASan).
set(KIVO_UNITY_TEST_BATCH_SIZE 16 CACHE STRING "The most sources of one unity batch of a test program")

# Sources (from the top of the tree) that compile alone in a unity build, each with a
# name of file scope that another source of its folder defines too, or each long enough
# to compile that a batch with it would hold up the build of every edit to its folder.
set(KIVO_UNITY_ALONE
    # The dispatch loop, made once for each setting: each takes longer to compile than
    # the rest of its library, and the two share their file-scope helpers.
    machine/vm/runloop/VMachineRunLoopPlain.cpp
    machine/vm/runloop/VMachineRunLoopOldListings.cpp
    foundation/IAPItemFlatToolBar.cpp     # kName
    language/VMCodeCmd.cpp                # F, the table's short names
    machine/music/MmlTokenizer.cpp        # BadMml()
    machine/runplan/RunPlanBlocks.cpp     # is_var_ref_marker()
    session/LineReferences.cpp            # is_blank(), is_digit()
    session/LineOrder.cpp                 # is_blank()
    ui/app/KivoBasicViewRunLists.cpp      # register_texts()
    ui/widgets/ToolButton.cpp             # qcolor()
    ui/runwindow/RunViewPrinter.cpp       # register_texts()
    tests/ui/app/realkeys/RealKeysTest.cpp  # Xdotool()
    tests/ui/app/stopsignals/SessionManagerStandIn.cpp  # libICE's Bool and Status macros, which Qt's headers meet
    tests/machine/music/SimulatedMusicClockTest.cpp  # kStart
    tests/machine/vm/FilesStatementsTest.cpp  # FOR_INPUT, FOR_OUTPUT, FOR_APPEND, NO_FOR
    tests/alsa/AlsaMidiRosterTest.cpp       # HaveSequencer()
    tests/e2e/FixturesTest.cpp              # fixture_names(), FIXTURES
    tests/e2e/GraphicsPageTest.cpp          # FIXTURES
    tests/e2e/SearchIdiomsTest.cpp          # TCase, generated_cases(), program_of()
    tests/e2e/RunRequestFollowTest.cpp      # a local Case, which another source's Case shadows
    tests/e2e/ErrorLineTest.cpp             # CASES, TRunWay
    tests/e2e/RecordsOnAFullDiskTest.cpp    # CASES
    tests/session/RunSessionTest.cpp        # LIMIT
    tests/ui/runwindow/ScreenRendererTest.cpp  # kWholeScreen
    tests/ui/widgets/SimpleInputTest.cpp    # Pump()
    tests/ui/app/PasteTest.cpp              # kList
    tests/ui/app/MenuKeysTest.cpp           # kList
    tests/machine/text/UsingFormatTest.cpp  # ROWS
    tests/debugger/ListBreakPointsTest.cpp  # Lines
    tests/ui/app/listfiles/RunListsWindowTest.cpp  # FakeApplication
    tests/foundation/InterAppPrefsTest.cpp  # kSignature
    tests/listfiles/NecJisConversionTest.cpp  # NEC_KI, NEC_KO
    # The compiler's tests spell their codes with short names (A, F, M, P) and share
    # TErrorCase and ExpectErrors; one source of each keeps its batch.
    tests/language/CompilerDriverTest.cpp
    tests/language/CompilerExprTest.cpp
    tests/language/CompilerFuncTest.cpp
    tests/language/CompilerOperandsTest.cpp
    tests/language/CompilerVariablesTest.cpp
    tests/language/CompilerStmtGraphicsTest.cpp
    tests/language/CompilerStmtImageRollPlayTest.cpp
    tests/language/CompilerStmtLineCircleTest.cpp
    tests/language/CompilerStmtMouseTest.cpp
    tests/language/CompilerStmtOldFilesTest.cpp
    tests/language/CompilerStmtPrintTest.cpp
    tests/language/CompilerStmtRunTest.cpp
    tests/language/CompilerStmtTrapsTest.cpp
    tests/language/CompilerStmtSimpleTest.cpp
    tests/language/JoinedKeywordsTest.cpp
)

macro(kivo_use_unity_build)
  # A test's fixture in an anonymous namespace is no fault when its source is a batch's
  # part, although GCC then takes the source for a header.
  if(KIVO_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endmacro()

# Called once every folder is added: puts the sources of each target the configuration
# adds into batches.
function(kivo_unity_batches)
  if(NOT KIVO_UNITY_BUILD)
    return()
  endif()
  set(folders ${PROJECT_SOURCE_DIR})
  set(todo ${PROJECT_SOURCE_DIR})
  while(todo)
    list(POP_FRONT todo folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    list(APPEND todo ${subfolders})
  endwhile()
  foreach(folder IN LISTS folders)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        kivo_unity_batch_target(${target})
      endif()
    endforeach()
  endforeach()
endfunction()

# Splits the sources of <target>: into <batchable>, the checkout's own .cpp sources (not
# those the build writes, nor those of KIVO_UNITY_ALONE), from the top of the tree and in
# the target's order; into <kept>, the rest, as the target lists them.
function(kivo_unity_sources target batchable kept)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(in_batches "")
  set(others "")
  foreach(source IN LISTS sources)
    set(path "")
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE in_build)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE in_checkout)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
      if(in_build OR NOT in_checkout OR path IN_LIST KIVO_UNITY_ALONE)
        set(path "")
      endif()
    endif()
    if(path)
      list(APPEND in_batches ${path})
    else()
      list(APPEND others ${source})
    endif()
  endforeach()
  set(${batchable} ${in_batches} PARENT_SCOPE)
  set(${kept} ${others} PARENT_SCOPE)
endfunction()

# Writes <target>'s batches into its build folder and compiles them in place of the
# sources they take in. The target's own source list changes, not the sources'
# properties: those belong to a folder, and two targets of one folder may share a source
# (the windows' tests share main.cpp).
function(kivo_unity_batch_target target)
  kivo_unity_sources(${target} sources kept)
  list(LENGTH sources count)
  if(count LESS 2)
    return()
  endif()
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch_size ${KIVO_UNITY_BATCH_SIZE})
  set(tests_dir ${PROJECT_SOURCE_DIR}/tests)
  cmake_path(IS_PREFIX tests_dir ${source_dir} NORMALIZE of_tests)
  if(of_tests)
    set(batch_size ${KIVO_UNITY_TEST_BATCH_SIZE})
  endif()
  set(batch_dir ${binary_dir}/${target}.batches)
  set(batch 0)
  set(first 0)
  while(first LESS count)
    list(SUBLIST sources ${first} ${batch_size} part)
    math(EXPR first "${first} + ${batch_size}")
    set(content "// Written by the build: sources of ${target} compiled as one.\n")
    foreach(source IN LISTS part)
      string(APPEND content "#include \"${source}\"\n")
    endforeach()
    # Written only when it changes, so that a new configuration rebuilds nothing.
    file(CONFIGURE OUTPUT ${batch_dir}/batch_${batch}.cpp CONTENT "${content}" @ONLY)
    list(APPEND kept ${batch_dir}/batch_${batch}.cpp)
    math(EXPR batch "${batch} + 1")
  endwhile()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  # The batches include their sources from the top of the tree.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
