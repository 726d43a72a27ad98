# The type stubs name every public function and method with the parameters the package takes.
import ast
import inspect
import os

import vumamap


def stub_signatures():
    """Name ("read", "Map.render") to parameter names, from the stubs beside the package."""
    path = os.path.join(os.path.dirname(vumamap.__file__), "__init__.pyi")
    tree = ast.parse(open(path, encoding="utf-8").read())
    found = {}

    def names(function):
        a = function.args
        listed = [p.arg for p in a.posonlyargs + a.args + a.kwonlyargs]
        listed += [f"*{a.vararg.arg}"] if a.vararg else []
        listed += [f"**{a.kwarg.arg}"] if a.kwarg else []
        return sorted(listed)

    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            found[node.name] = names(node)
        elif isinstance(node, ast.ClassDef):
            for item in node.body:
                if isinstance(item, ast.FunctionDef):
                    found[f"{node.name}.{item.name}"] = names(item)
    return found


def package_signature(function):
    listed = []
    for p in inspect.signature(function).parameters.values():
        prefix = {p.VAR_POSITIONAL: "*", p.VAR_KEYWORD: "**"}.get(p.kind, "")
        listed.append(prefix + p.name)
    return sorted(listed)


# What a notebook and a with statement call, stubbed as the public methods are.
PROTOCOL = ("_repr_png_", "_repr_svg_", "__enter__", "__exit__")


def test_the_stubs_have_the_packages_parameters():
    stubs = stub_signatures()
    for name in vumamap.__all__:
        item = getattr(vumamap, name)
        if inspect.isfunction(item):
            assert stubs.get(name) == package_signature(item), name
        elif inspect.isclass(item) and item.__module__ == "vumamap" and \
                not hasattr(item, "_fields"):
            for attribute, member in vars(item).items():
                public = not attribute.startswith("_") or attribute in PROTOCOL
                if inspect.isfunction(member) and public:
                    assert stubs.get(f"{name}.{attribute}") == package_signature(member), \
                        f"{name}.{attribute}"
