/*
 * Prints the parameter table, one tab-separated line per entry of paramDefs: index, id, name,
 * kind, minimum, maximum and default, then the choices of a choice parameter or the label of any
 * other.
 */
#include "CliCommands.h"

#include "params/ParamDefs.h"

#include <cstdio>

namespace qm::cli {

namespace {

const char* kindName(qm::ParamKind kind)
{
    switch (kind)
    {
        case qm::ParamKind::integer: return "int";
        case qm::ParamKind::continuous: return "float";
        case qm::ParamKind::toggle: return "switch";
        case qm::ParamKind::choice: return "choice";
    }
    // Reached only for a kind value outside the four listed cases.
    return "?";
}

std::string number(float v)
{
    char text[32];
    // %g drops trailing zeros and switches to exponent form for very large or small values, so
    // 1.0f prints as "1" and 0.5f as "0.5".
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(v));
    return text;
}

} // namespace

int runParams(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (!args.empty())
    {
        err << "quenmora params: unexpected argument '" << args[0] << "'\n";
        return kExitUsage;
    }
    for (int i = 0; i < qm::kNumParams; ++i)
    {
        const qm::ParamDef& d = qm::paramDefs[i];
        const bool isChoice = d.kind == qm::ParamKind::choice;
        out << i << '\t' << d.id << '\t' << d.name << '\t' << kindName(d.kind) << '\t' << number(d.min) << '\t'
            << number(d.max) << '\t' << number(d.def) << '\t' << (isChoice ? d.choices : d.label) << '\n';
    }
    return kExitOk;
}

} // namespace qm::cli
