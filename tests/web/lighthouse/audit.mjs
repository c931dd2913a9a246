// One Lighthouse run over a URL, as its command line would make it: the default mobile
// profile (a mid-range phone, simulated throttling) in a Chromium of its own with a
// fresh profile, so no worker, cache or earlier run helps it. Lighthouse and its
// browser launcher are pinned in this folder's lockfile.
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

export const categories = ['performance', 'accessibility', 'best-practices', 'seo'];

// Resolves to Lighthouse's result (the report's JSON form).
export async function audit(url, chromePath) {
  const chrome = await chromeLauncher.launch({
    chromePath,
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, logLevel: 'error', onlyCategories: categories });
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}
