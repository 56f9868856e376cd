// The compiler object: construction, type tables and code emission.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/MidCode.h"

TCompiler::TCompiler(TMidCode* midCode, TAlertSink* alertSink, int32_t compatModePreference)
    : MidCode(midCode), mAlertSink(alertSink), mCompatModePreference(compatModePreference)
{
    // Build the shared generator tables now, so that a faulty row shows at once.
    FuncTable();
    ProcTable();
    InitDefVarTypeTable();
    InitSelVarTypeTable();
    InitSufVarTypeTable();
}

TCompiler::~TCompiler() = default;

TCompiler::TNestGuard::TNestGuard(TCompiler* compiler) : mCompiler(compiler)
{
    if (++mCompiler->mNestDepth > MAX_NEST_DEPTH) {
        // The count is undone before raising, because a constructor that throws never runs its
        // destructor, so nothing else would take this level back.
        --mCompiler->mNestDepth;
        mCompiler->RaiseCompileError(CE_NESTING_TOO_DEEP);
    }
}

TCompiler::TNestGuard::~TNestGuard()
{
    --mCompiler->mNestDepth;
}

bool TCompiler::AddCode(TVMCodeCmd code)
{
    MidCode->Codes.push_back(MakeCode(code));
    return true;
}

bool TCompiler::AddCode(TVMCodeCmd code, int32_t value)
{
    MidCode->Codes.push_back(MakeCode(code, value));
    return true;
}

bool TCompiler::AddCode(TVMCodeCmd code, float value)
{
    MidCode->Codes.push_back(MakeCode(code, value));
    return true;
}

bool TCompiler::AddCode(TVMCodeCmd code, double value)
{
    MidCode->Codes.push_back(MakeCode(code, value));
    return true;
}

bool TCompiler::AddCode(TVMCodeCmd code, bool value)
{
    MidCode->Codes.push_back(MakeCode(code, value));
    return true;
}

bool TCompiler::AddCode(TVMCodeCmd code, const std::string& text)
{
    // Only string pushes are counted; the compile loop passes this count, with the code count, to
    // the check of the run's table bytes against the memory limit.
    if (code == vcBPushString) ++MidCode->TextPushes;
    MidCode->Codes.push_back(MakeCode(code, MidCode->KeepText(text)));
    return true;
}

bool TCompiler::AddCode(TVMCodeCmd code, TVarInfo* var)
{
    MidCode->Codes.push_back(MakeCode(code, var));
    return true;
}

void TCompiler::AddStatementBegin()
{
    // Records the index that the statement's first code will take, so it must be called before
    // that statement emits anything.
    MidCode->StatementBeginSet.insert(NextCodeIndex());
}

int32_t TCompiler::NextCodeIndex() const
{
    return static_cast<int32_t>(MidCode->Codes.size());
}

TVMCodeCmd TCompiler::AddOffsetToCode(TVMCodeCmd base, TTokenKind type)
{
    // A typed code sits after its base in token-kind order counted from tkInt, so tkUntyped and
    // tkInt both select the base itself, and each later kind steps one code further.
    const uint32_t offset = type == tkUntyped ? 0u : static_cast<uint32_t>(type - tkInt);
    return static_cast<TVMCodeCmd>(base + offset);
}

void TCompiler::AddVarRefMarker()
{
    // The marker is pushed as an ordinary special value, so the code that reads it must test for
    // it.
    AddCode(vcBPushSpecial, static_cast<int32_t>(VAR_REF_MARKER));
}
