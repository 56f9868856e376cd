# Unity builds (-DKIVO_UNITY_BUILD=ON, as scripts/test builds every stage): each target
# compiles its sources in batches of KIVO_UNITY_BATCH_SIZE, one translation unit a batch,
# so that the headers they share are parsed once a batch instead of once a source. Every
# target is one folder, so a batch never mixes folders, and batches are small, so that a
# name of file scope (in an anonymous namespace, or static) seldom meets its twin.
#
# When two sources of one batch do define the same name of file scope, the batch fails
# to compile ("redefinition of ... {anonymous}::x", in Unity/unity_<n>_cxx.cxx of the
# folder's target). Give one of them a name of its own; where that is not wanted, list
# the source in KIVO_UNITY_ALONE below, and it compiles alone again. A new source shifts
# the batches of its folder, so the clash may show in a merge of two branches that each
# compiled.

option(KIVO_UNITY_BUILD "Compile each folder's sources in batches, one translation unit a batch" OFF)
set(KIVO_UNITY_BATCH_SIZE 8 CACHE STRING "The most sources of one unity batch")

# Sources (from the top of the tree) that compile alone in a unity build, each with a
# name of file scope that another source of its folder defines too.
set(KIVO_UNITY_ALONE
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
    tests/machine/music/SimulatedMusicClockTest.cpp  # kStart
    tests/machine/vm/FilesStatementsTest.cpp  # FOR_INPUT, FOR_OUTPUT, FOR_APPEND, NO_FOR
    tests/alsa/AlsaMidiRosterTest.cpp       # HaveSequencer()
    tests/e2e/FixturesTest.cpp              # fixture_names(), FIXTURES
    tests/e2e/GraphicsPageTest.cpp          # FIXTURES
    tests/e2e/SearchIdiomsTest.cpp          # TCase, generated_cases(), program_of()
    tests/e2e/RunRequestFollowTest.cpp      # a local Case, which another source's Case shadows
    tests/session/RunSessionTest.cpp        # LIMIT
    tests/ui/runwindow/ScreenRendererTest.cpp  # kWholeScreen
    tests/ui/widgets/SimpleInputTest.cpp    # Pump()
    tests/ui/app/PasteTest.cpp              # kList
    tests/ui/app/MenuKeysTest.cpp           # kList
    tests/machine/text/UsingFormatTest.cpp  # ROWS
    tests/debugger/ListBreakPointsTest.cpp  # Lines
    tests/ui/app/listfiles/RunListsWindowTest.cpp  # FakeApplication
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
)

macro(kivo_use_unity_build)
  if(KIVO_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KIVO_UNITY_BATCH_SIZE})
    # A test's fixture in an anonymous namespace is no fault when its source is a batch's
    # part, although GCC then takes the source for a header.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      add_compile_options(-Wno-subobject-linkage)
    endif()
  endif()
endmacro()

# Called once every folder is added: marks the sources of KIVO_UNITY_ALONE in the
# folders this configuration adds.
function(kivo_unity_alone)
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
  # A source's properties belong to the folder of the target that compiles it, which
  # need not be its own (tests/ui/app compiles realkeys/): so every folder gets them.
  list(TRANSFORM KIVO_UNITY_ALONE PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  set_source_files_properties(${sources} DIRECTORY ${folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
