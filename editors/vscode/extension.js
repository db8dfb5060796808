// The VS Code side of Ombrik Pascal: starts "pascal lsp" for the documents
// of the language, passing the edition setting on to it, and "pascal dap"
// for debugging.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function settings() {
  const configuration = vscode.workspace.getConfiguration('ombrikPascal');
  return { path: configuration.get('path', 'pascal'), edition: configuration.get('edition', 'auto') };
}

function activate(context) {
  const { path, edition } = settings();
  const server = { command: path, args: ['lsp'] };
  client = new LanguageClient('ombrikpascal', 'Ombrik Pascal', server, {
    documentSelector: [{ scheme: 'file', language: 'ombrikpascal' }, { scheme: 'untitled', language: 'ombrikpascal' }],
    initializationOptions: { edition },
    synchronize: { configurationSection: 'ombrikPascal' },
  });
  context.subscriptions.push({ dispose: () => client && client.stop() });
  context.subscriptions.push(vscode.debug.registerDebugAdapterDescriptorFactory('ombrikpascal', {
    createDebugAdapterDescriptor: () => new vscode.DebugAdapterExecutable(settings().path, ['dap']),
  }));
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
