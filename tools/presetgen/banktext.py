"""The bank text the program reads, written exactly as the program writes it
(same line order, same number format, defaults left out)."""
from params import as_float32, format_value

MAGIC = "QUENMORA 1"


def preset_text(params, preset):
    lines = ["[preset]", "name=" + preset.name, "cat=" + preset.category]
    for p in params:
        value = preset.values.get(p.id, p.default)
        if abs(as_float32(value) - as_float32(p.default)) >= 1e-6:
            lines.append(p.id + "=" + format_value(value))
    if preset.transient is not None:
        ref, rate, root, loop_start, loop_end, loop_on = preset.transient
        lines.append("tr=" + ref)
        lines.append("trp={},{},{},{},{}".format(rate, root, loop_start, loop_end, 1 if loop_on else 0))
    return "\n".join(lines) + "\n"


def bank_section(name):
    return "[bank]\nname=" + name + "\n"


def factory_text(params, banks):
    """The magic line, then every bank section followed by its presets."""
    parts = [MAGIC + "\n"]
    for bank in banks:
        parts.append(bank_section(bank.name))
        parts.extend(preset_text(params, p) for p in bank.presets)
    return "".join(parts)
