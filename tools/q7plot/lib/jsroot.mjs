// JSROOT as the tool installs it, for the project's other scripts (one install for all).
export * from 'jsroot';
