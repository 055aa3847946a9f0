/** A bar for work whose length is not known. */
export function IndeterminateBar() {
  return (
    <div className="ind-bar" role="progressbar" aria-busy="true">
      <div className="ind-block indeterminate" />
    </div>
  );
}
