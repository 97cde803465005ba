# Type stubs of zdl.dask.
from typing import Any, Iterable, Literal, Optional, Union

from . import PathLike

def analyze_file(path: str, **options: Any) -> Any: ...  # pandas.DataFrame
def analyze(
    paths: Union[PathLike, Iterable[PathLike]], client: Any, recursive: bool = False, **options: Any
) -> Any: ...  # pandas.DataFrame
def convert_file(path: str, output: str, **options: Any) -> dict[str, Any]: ...
def convert(
    paths: Union[PathLike, Iterable[PathLike]],
    client: Any,
    out_dir: Optional[PathLike] = None,
    recursive: bool = False,
    format: Literal["imagej", "plain"] = "imagej",
    compress: Literal["none", "deflate"] = "none",
    update: bool = False,
) -> list[dict[str, Any]]: ...
